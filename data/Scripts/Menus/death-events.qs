; Two seconds after a death with lives left, or at once with Try again,
; the player starts again.
EventList death-events
{
	Event CEShowSimpleGameInfo
	{
		info_type lives
		prefix "Lives left: "
		ssc death-lives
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
		startTrigger CTOptionActive { option player-death try-again }
	}
	Event CEShowMenu
	{
		menu main-ingame
		startTrigger CTOptionActive { option player-death try-again }
	}
}
