; The fortress's events: the player's greeting at the gate, and the keep's
; court locked around the player until the boss is beaten.
EventList fortress-events

; At the gate the player throws a star and slashes.
Event CELevelAdjuster
	name greeting-throw
	action player_shuriken
	startTrigger CTTimer length 1 time_source game

Event CELevelAdjuster
	name greeting-slash
	action player_slash
	startTrigger CTTimer length 1.6 time_source game

; Past the moat the camera stays within the court, and a player who dies
; there comes back outside it, until the boss's point is spent. The view,
; 400 units wide at the path on a 4:3 screen, starts a little past the
; court's edge at 620, with the moat out of it: the boss is kept on screen,
; so it stays on the court's floor.
Event CELockCamera
	name keep-court
	lock True
	extents 830 1340
	respawn_outside True
	startTrigger CTPlayerPos pos 640
	endTrigger CTSpawnPoint spawn_point keep-boss

; Two seconds after the boss's point is spent, while its burst settles,
; the game is won.
Event CEShowMenu
	name game-won
	menu game-done
	startTrigger CTMultiTrigger
		consecutive True
		first_trigger CTSpawnPoint spawn_point keep-boss
		second_trigger CTTimer length 2 time_source app
