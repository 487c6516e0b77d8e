; Two seconds after the last life, or at once with Try again, a continue
; is spent and the player starts again.
EventList continue-events
{
	Event CEShowSimpleGameInfo
	{
		info_type continues
		prefix "Continues left: "
		ssc continue-left
		startTrigger CTTimer { }
	}
	Event CELevelAdjuster
	{
		action respawn_player
		startTrigger CTTimer { length 2 }
	}
	Event CEShowMenu
	{
		menu main-ingame
		startTrigger CTTimer { length 2 }
	}
	Event CELevelAdjuster
	{
		action respawn_player
		startTrigger CTOptionActive { option continue try-again }
	}
	Event CEShowMenu
	{
		menu main-ingame
		startTrigger CTOptionActive { option continue try-again }
	}
}
