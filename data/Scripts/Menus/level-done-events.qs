; The teleporter held the game: whatever is chosen lets it run again. Main
; menu lets the level run on behind it without the player.
EventList level-done-events
{
	Event CELevelAdjuster
	{
		action pause_level
		bool false
		startTrigger CTOptionActive { option level-done next }
	}
	Event CEChangeLevel
	{
		level heights
		startTrigger CTOptionActive { option level-done next }
	}
	Event CELevelAdjuster
	{
		action pause_level
		bool false
		startTrigger CTOptionActive { option level-done again }
	}
	Event CEChangeLevel
	{
		reload true
		startTrigger CTOptionActive { option level-done again }
	}
	Event CELevelAdjuster
	{
		action set_spectate
		bool true
		startTrigger CTOptionActive { option level-done main-menu }
	}
	Event CEShowMenu
	{
		menu main
		startTrigger CTOptionActive { option level-done main-menu }
	}
}
