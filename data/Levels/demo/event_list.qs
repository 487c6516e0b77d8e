; The demo level's scripted events, in the order the list runs them each
; frame. Each block ends at the first word it does not know; CTPlayerPos
; fires in a 100-unit stretch past its "pos", and "y_pos 60" keeps a
; trigger to floor D (at height 80).
EventList demo_events

; At the start the camera flies over the course from its end wall back to
; the player, slowly enough for the way to be seen, with the player held
; still; after three and a half seconds it takes up following the player.
Event CELevelAdjuster
	name flyby_hold
	action set_spectate
	bool True
	startTrigger CTTimer length 0 time_source app
Event CEConfigureCamera
	name flyby
	fly True
	speed 0.28
	look_path flyby_look
	follow_path flyby_eye
	startTrigger CTTimer length 0 time_source app
Event CELevelAdjuster
	name flyby_play
	action set_spectate
	bool False
	startTrigger CTTimer length 3.5 time_source app
Event CEConfigureCamera
	name flyby_over
	follow True
	startTrigger CTTimer length 3.5 time_source app
Event CELevelAdjuster
	name flyby_focus
	action focus_player
	startTrigger CTTimer length 3.5 time_source app

; Floor C past the hanging block is an arena: from 1200 the camera keeps to
; floor C's far end, and from 1250 to the arena itself, until the falling
; boxes and the gorilla are all gone. A player who dies in the arena comes
; back outside it, and walking in again locks it again.
Event CELockCamera
	name arena_outer
	extents 1200 1460
	startTrigger CTPlayerPos pos 1200 y_pos 0
	endTrigger CTSpawnPoint spawn_point floor-c-boxes spawn_point block-gorilla
Event CELockCamera
	name arena_inner
	extents 1300 1400
	respawn_outside True
	gameplay_event True
	startTrigger CTPlayerPos pos 1250 y_pos 0
	endTrigger CTSpawnPoint spawn_point floor-c-boxes spawn_point block-gorilla

; Floor D: the camera scrolls along on its own and the player is kept in
; its view, for two seconds and a half of play after the arrival's pause;
; then the camera follows the player again. A player who stands still
; meanwhile is left near the view's left edge, never out of it. The timer
; runs on the "app" clock, which counts the pause's two seconds as they
; pass; a "game" timer would count on at the last frame's step while the
; game is paused.
Event CEConfigureCamera
	name scroll
	scroll True
	speed 50
	startTrigger CTPlayerPos pos 1420 y_pos 60
Event CELockPlayer
	name scroll_keep
	startTrigger CTPlayerPos pos 1420 y_pos 60
	endTrigger CTMultiTrigger
		consecutive True
		first_trigger CTPlayerPos pos 1420 y_pos 60
		second_trigger CTTimer length 4.5 time_source app
Event CEConfigureCamera
	name scroll_over
	follow True
	startTrigger CTMultiTrigger
		consecutive True
		first_trigger CTPlayerPos pos 1420 y_pos 60
		second_trigger CTTimer length 4.5 time_source app

; Arriving on floor D the player throws a star and swings the sword once,
; and the game holds its breath for two seconds: the pause ends on a timer
; of the "app" clock, which runs while the game is paused, started when the
; player got there.
Event CELevelAdjuster
	name greeting_star
	action player_shuriken
	startTrigger CTPlayerPos pos 1420 y_pos 60
Event CELevelAdjuster
	name greeting_slash
	action player_slash
	startTrigger CTPlayerPos pos 1420 y_pos 60
Event CELevelAdjuster
	name breather
	action pause_level
	bool True
	startTrigger CTPlayerPos pos 1420 y_pos 60
	endTrigger CTMultiTrigger
		consecutive True
		first_trigger CTPlayerPos pos 1420 y_pos 60
		second_trigger CTTimer length 2 time_source app

; The copies of generic lists come last: a "modify_event" block would take
; the word "Event" of a block after it for a section of its own.

; The gap between floors B and C is a pit, made of two copies of the
; generic pit: whoever falls into its near half dies there; its far half
; kills only a player who last stood at height 40 or above (floor B or the
; ferry's upper stretch), not one who stepped off floor C.
add_list pit
modify_event pit
	start_trigger extents 900 -5 950 -400
	event name gap_pit
add_list pit
modify_event pit
	start_trigger extents 950 -5 1000 -400 min_pos 40
	event name ferry_pit

; After two minutes on the game clock the list marks itself done; a
; level's list runs on all the same.
add_list timed_end
modify_event end_list
	start_trigger length 120
