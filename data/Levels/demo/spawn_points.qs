; The demo level's enemies: where they come from, when and how many. Each
; point copies an enemy of "Scripts/Enemies.qs" and places it on a path.

; Floor A: three walkers stand up ahead of the player, one every six
; seconds while the player is on the floor, and once they are beaten the
; floor stays clear.
spawn_point floor-a-walkers
	asset_type level
	enemy walker
	path demo_path
	path_pos 380 10
	active_pos 250
	active_pos_max 420
	quota 3
	timeout 6
	initial_timeout 1
	one_shot True
	spawn_on_ground True

; Floor B: hoppers jump out of the ground before or behind the player while
; the player is up on the floor.
spawn_point floor-b-hoppers
	asset_type level
	enemy hopper
	path demo_path
	type zone
	zone_range 160
	path_pos 0 70
	y_range 30
	active_pos 620
	active_pos_max 880
	quota 3
	timeout 3
	pop_out True

; Floor C past the hanging block: boxes drop anywhere but right on the
; player, three of them once, stronger than the template.
spawn_point floor-c-boxes
	asset_type level
	enemy boom-box
	path demo_path
	type region
	region_dist 60
	zone_range 0
	path_pos 0 140
	active_pos 1310
	active_pos_max 1390
	quota 3
	timeout 2.5
	one_shot True
	scale 1

; Before the wall a gorilla waits for the player to come near; it stays
; on screen, does not fall behind and counts as the level's boss.
spawn_point block-gorilla
	asset_type level
	enemy gorilla
	path demo_path
	path_pos 1380 20
	active_dist_sq 3600
	quota 1
	one_shot True
	spawn_on_ground True
	clamp_to_screen True
	no_scroll_death True
	mark_boss True

; Floor D: a rider comes round on the upper path, slower than its template.
spawn_point single_enemy rider at 1380 on upper_path _XY 40 80 wait 1 re_parse speed 60
