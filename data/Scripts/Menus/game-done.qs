; After the boss: a panel opens about its middle behind the word, the score
; of the game stands under it, and Enter or Escape go on to the credits.
Menu game-done
{
	asset_type menu
	obj_2d { name game-done-panel image panel pos 512 330 dim 0 0 }
	obj_2d { name game-done-title font title string "Victory!" pos 400 230 }
	obj_2d { name game-done-score font menu string "score" pos 420 330 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name credits text "Credits" menu 450 410 0xFFFFFFFF pos 450 410 action GoToMenu data 0 string credits }
	escape { name credits action GoToMenu data 0 string credits }
	event_list Scripts/Menus/game-done-events.qs
}
