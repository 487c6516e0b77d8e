; At every showing of the game's end: the level runs on behind it without
; the player or the HUD, the panel opens and the score is written.
EventList game-done-events
{
	Event CELevelAdjuster
	{
		action set_spectate
		bool true
		startTrigger CTTimer { }
	}
	Event CEZoomSSC
	{
		controller game-done-panel
		pos 512 330
		width 0 560
		height 0 300
		speed 2
		start 0
		end 1
		startTrigger CTTimer { }
	}
	Event CEShowSimpleGameInfo
	{
		info_type score
		prefix "Score: "
		ssc game-done-score
		startTrigger CTTimer { }
	}
}
