; Back on the credits: the lines fade out, then the main menu shows.
EventList credits-leave
{
	Event CEExitMenu
	{
		menu credits
		startTrigger CTTimer { }
	}
	Event CEConfigSSCI
	{
		var color_a
		interpolator credits-code
		start 1
		end 0
		time 0.3
		startTrigger CTTimer { }
	}
	Event CEConfigSSCI
	{
		var color_a
		interpolator credits-data
		start 1
		end 0
		time 0.3
		startTrigger CTTimer { }
	}
	Event CEConfigSSCI
	{
		var color_a
		interpolator credits-score
		start 1
		end 0
		time 0.3
		startTrigger CTTimer { }
	}
	Event CEShowMenu
	{
		menu main
		startTrigger CTTimer { length 0.3 }
	}
}
