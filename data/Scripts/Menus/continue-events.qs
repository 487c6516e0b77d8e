; Two seconds after the last life, a continue is spent and the player
; starts again.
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
}
