; Who made the demo.
Menu credits
{
	asset_type menu
	obj_2d { name credits-title font title string "Credits" pos 380 120 }
	obj_2d { name credits-code font menu string "Code: the engine's team" pos 300 300 }
	obj_2d { name credits-data font menu string "Data: the demo generator" pos 300 360 }
	option { name back text "Back" menu 450 600 0xFFC0C0C0 pos 450 600 }
}
