; The tiny level leads back to the demo level near its path's end, without
; a loading screen.
EventList tiny_events

Event CEChangeLevel
	name to_demo
	level demo
	eye_catch False
	startTrigger CTPlayerPos pos 300
