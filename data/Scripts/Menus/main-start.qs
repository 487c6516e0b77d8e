; Start on the main menu: the title grows about its middle and the panel
; fades out, then the demo level loads behind the loading screen.
EventList main-start
{
	Event CEZoomSSC
	{
		controller main-title
		pos 330 90
		width 1 1.5
		height 1 1.5
		speed 2
		start 0
		end 1
		startTrigger CTTimer { }
	}
	Event CEConfigSSCI
	{
		var color_a
		interpolator main-panel
		start 1
		end 0
		time 0.5
		startTrigger CTTimer { }
	}
	Event CEChangeLevel
	{
		level demo
		startTrigger CTTimer { length 0.6 }
	}
}
