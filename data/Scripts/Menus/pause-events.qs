; The pause holds the game at every showing; Resume and Escape let it run
; again under the in-game menu. Main menu lets the level run on without the
; player behind the main menu.
EventList pause-events
{
	Event CELevelAdjuster
	{
		action pause_level
		bool true
		startTrigger CTTimer { }
	}
	Event CELevelAdjuster
	{
		action pause_level
		bool false
		startTrigger CTOptionActive { option pause resume }
	}
	Event CEShowMenu
	{
		menu main-ingame
		startTrigger CTOptionActive { option pause resume }
	}
	Event CELevelAdjuster
	{
		action pause_level
		bool false
		startTrigger CTOptionActive { option pause back }
	}
	Event CEShowMenu
	{
		menu main-ingame
		startTrigger CTOptionActive { option pause back }
	}
	Event CELevelAdjuster
	{
		action set_spectate
		bool true
		startTrigger CTOptionActive { option pause main-menu }
	}
	Event CEShowMenu
	{
		menu main
		startTrigger CTOptionActive { option pause main-menu }
	}
}
