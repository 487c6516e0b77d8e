; While the main menu shows: at every showing the title is back at its size
; and the panel fades in; Start finishes the menu through its exit list.
EventList main-events
{
	Event CEZoomSSC
	{
		controller main-title
		pos 330 90
		width 1 1
		height 1 1
		speed 100
		start 0
		end 1
		startTrigger CTTimer { }
	}
	Event CEConfigSSCI
	{
		var color_a
		interpolator main-panel
		start 0
		end 1
		time 0.4
		startTrigger CTTimer { }
	}
	Event CEFinishMenu
	{
		menu main
		exit_list main-start
		next_menu main-ingame
		startTrigger CTOptionActive { option main start }
	}
}
