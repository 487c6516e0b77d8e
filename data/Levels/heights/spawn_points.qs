; The heights' enemies: where they come from, when and how many. Each point
; copies an enemy of "Scripts/Enemies.qs" and places it on the level path.

; The foot: a cactus sleeps near the first step and wakes when the player
; comes within 250 of it.
spawn_point foot-cactus
	asset_type level
	enemy cactus
	path heights_path
	path_pos 400 0
	active_dist_sq 62500
	quota 1
	spawn_on_ground True

; The steps: jumpers pop out of the ground before or behind the player, two
; at a time for as long as the player stays at the steps' heights.
spawn_point step-jumpers
	asset_type level
	enemy jumper
	path heights_path
	type zone
	zone_range 150
	path_pos 0 70
	y_range 45
	active_pos 450
	active_pos_max 880
	quota 2
	loop True
	timeout 4
	initial_timeout 1
	pop_out True

; The shelf: a gorilla, stronger than its template, guards it. It stays on
; screen and does not fall behind however the player runs past.
spawn_point shelf-gorilla
	asset_type level
	enemy gorilla
	path heights_path
	path_pos 1350 140
	active_pos 1150
	active_pos_max 1490
	quota 1
	one_shot True
	scale 1
	spawn_on_ground True
	clamp_to_screen True
	no_scroll_death True

; A turret at the shelf's edge fires at whoever waits for the lift; it
; stays where it is put, its middle half its height above the floor.
spawn_point shelf-turret
	asset_type level
	enemy turret
	path heights_path
	path_pos 1470 176
	active_pos 1100
	active_pos_max 1600
	quota 1
	one_shot True

; The ridge: a snake rears up from it, its neck of links and its spitting
; head.
spawn_point ridge-snake
	asset_type level
	enemy snake
	path heights_path
	path_pos 1850 200
	active_pos 1600
	active_pos_max 1990
	quota 1
	one_shot True

; Over the ridge and the summit birds come, two at a time and for ever,
; anywhere within 300 of the player but not within 120 of it.
spawn_point ridge-birds
	asset_type level
	enemy bird
	path heights_path
	type region
	region_dist 120
	zone_range 300
	path_pos 0 380
	active_pos 1600
	active_pos_max 2480
	quota 2
	loop True
	timeout 5
	initial_timeout 2

; The summit: a grabber walks to a crate, picks it up and throws it at the
; player. The grabber comes first into the level, so that its own look
; meets the crate when the crate has grown in.
spawn_point summit-grabber
	asset_type level
	enemy grabber
	path heights_path
	path_pos 2250 280
	active_pos 2000
	active_pos_max 2490
	quota 1
	one_shot True
	spawn_on_ground True

spawn_point summit-crate
	asset_type level
	enemy crate
	path heights_path
	path_pos 2160 280
	active_pos 2000
	active_pos_max 2490
	quota 1
	initial_timeout 0.5
	spawn_on_ground True

; At the summit's end a thrower hurls boom boxes at the player who comes
; near, one at a time.
spawn_point summit-thrower
	asset_type level
	enemy boom-thrower
	path heights_path
	path_pos 2430 280
	active_pos 2000
	active_pos_max 2490
	quota 1
	one_shot True
	spawn_on_ground True
