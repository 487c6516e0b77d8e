; After the player's death, with lives left: the lives that remain, then
; the player stands again at the last respawn point behind it, at once with
; Try again.
Menu player-death
{
	asset_type menu
	obj_2d { name death-text font title string "Ouch!" pos 420 300 }
	obj_2d { name death-lives font menu string "lives" pos 420 380 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name try-again text "Try again" menu 420 460 0xFFFFFFFF pos 420 460 }
	event_list Scripts/Menus/death-events.qs
}

; After the last life, with continues left: a continue gives three lives,
; at once with Try again.
Menu continue
{
	asset_type menu
	obj_2d { name continue-text font title string "Continue?" pos 380 300 }
	obj_2d { name continue-left font menu string "continues" pos 380 380 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name try-again text "Try again" menu 400 460 0xFFFFFFFF pos 400 460 }
	event_list Scripts/Menus/continue-events.qs
}

; At the end of a level, through its teleporter, which holds the game: the
; next level, the same again, or the main menu; each lets the game run.
Menu level-done
{
	asset_type menu
	obj_2d { name done-text font title string "Well done!" pos 370 240 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name next text "Next level" menu 400 360 0xFFFFFFFF pos 400 360 }
	option { name again text "Again" menu 400 420 0xFFFFFFFF pos 400 420 }
	option { name main-menu text "Main menu" menu 400 480 0xFFFFFFFF pos 400 480 }
	event_list Scripts/Menus/level-done-events.qs
}
