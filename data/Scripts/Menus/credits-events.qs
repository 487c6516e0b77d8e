; The credits' lines fade in by time, one after another.
EventList credits-events
{
	Event CEConfigSSCI
	{
		var color_a
		interpolator credits-code
		start 0
		end 1
		time 1
		startTrigger CTTimer { }
	}
	Event CEConfigSSCI
	{
		var color_a
		interpolator credits-data
		start 0
		end 1
		time 1
		startTrigger CTTimer { length 0.5 }
	}
	Event CEShowSimpleGameInfo
	{
		info_type score
		prefix "Last score: "
		ssc credits-score
		startTrigger CTTimer { }
	}
	Event CEConfigSSCI
	{
		var color_a
		interpolator credits-score
		start 0
		end 1
		time 1
		startTrigger CTTimer { length 1 }
	}
	Event CEFinishMenu
	{
		menu credits
		exit_list credits-leave
		next_menu main
		startTrigger CTOptionActive { option credits back }
	}
}
