; After the player's death, with lives left.
Menu player-death
{
	asset_type menu
	obj_2d { name death-text font title string "Ouch!" pos 420 300 }
}

; After the last life, with continues left.
Menu continue
{
	asset_type menu
	obj_2d { name continue-text font title string "Continue?" pos 380 300 }
}

; At the end of a level, through its teleporter.
Menu level-done
{
	asset_type menu
	obj_2d { name done-text font title string "Well done!" pos 370 300 }
}
