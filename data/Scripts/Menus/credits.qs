; Who made the demo, and the score of the last game, on a panel that keeps
; them legible over a level. The lines fade in one after another; Back
; fades them out and returns to the main menu.
Menu credits
{
	asset_type menu
	obj_2d { name credits-panel image panel pos 232 100 dim 560 580 }
	obj_2d { name credits-title font title string "Credits" pos 380 120 }
	obj_2d { name credits-code font menu string "Code: the engine's team" pos 300 300 color 0x00FFFFFF }
	obj_2d { name credits-data font menu string "Data: the demo generator" pos 300 360 color 0x00FFFFFF }
	obj_2d { name credits-score font menu string "score" pos 300 440 color 0x00FFD060 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name back text "Back" menu 450 600 0xFFC0C0C0 pos 450 600 }
	escape { action GoToMenu data 0 string main }
	event_list Scripts/Menus/credits-events.qs
	exit_event_list Scripts/Menus/credits-leave.qs
}
