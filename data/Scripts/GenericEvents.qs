; Generic event lists. They are never run themselves: other lists copy their
; events with "add_list" and adjust the copies with "modify_event", e.g.
;
;   add_list timed_end
;   modify_event end_list { start_trigger { length 30 } }

; Ends the copying list after five seconds on the game clock.
EventList timed_end
{
	asset_type game

	Event CEEndEventList
	{
		name end_list
		startTrigger CTTimer
		{
			length 5
			time_source game
		}
	}
}

; A pit: the player dies inside the rectangle of path space that a copy's
; "extents" give (the upper left corner, then the lower right one).
EventList pit
{
	asset_type game

	Event CEFallDeath
	{
		name pit
		startTrigger CTFallDeath
		{
			extents 0 -5 50 -400
		}
	}
}
