; The heights' events: the opening fly-by, the scroll up the foot, and the
; way on to the fortress.
EventList heights-events

; The level opens with a fly-by from the summit down to the foot, with the
; player held still; after six seconds the camera jumps back to the player.
Event CELevelAdjuster
	name spectate
	action set_spectate
	bool True
	startTrigger CTTimer length 0

Event CEConfigureCamera
	name fly-by
	fly True
	speed 0.16
	look_path heights_flyby_look
	follow_path heights_flyby_eye
	startTrigger CTTimer length 0

Event CELevelAdjuster
	name play
	action set_spectate
	bool False
	startTrigger CTTimer length 6

Event CELevelAdjuster
	name back-to-the-player
	action focus_player
	startTrigger CTTimer length 6

; Then the camera scrolls up the foot on its own for three seconds and a
; half of play, the player kept inside the view, and follows the player
; from there on. It starts on the player and stops before it has left a
; player who stands still: the view reaches 200 either side of the camera,
; and the scroll goes some 160 on.
Event CEConfigureCamera
	name scroll
	scroll True
	speed 45
	startTrigger CTTimer length 6

Event CELockPlayer
	name keep-in-view
	lock True
	startTrigger CTTimer length 6
	endTrigger CTMultiTrigger
		consecutive True
		first_trigger CTTimer length 6
		second_trigger CTTimer length 3.5 time_source game

Event CEConfigureCamera
	name follow
	follow True
	startTrigger CTMultiTrigger
		consecutive True
		first_trigger CTTimer length 6
		second_trigger CTTimer length 3.5 time_source game

; At the end of the summit the way goes on to the fortress.
Event CEChangeLevel
	name to-the-fortress
	level fortress
	startTrigger CTPlayerPos pos 2420 y_pos 250
