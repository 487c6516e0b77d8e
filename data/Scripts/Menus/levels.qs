; The level choice, side by side.
Menu levels
{
	asset_type menu
	layout horizontal
	obj_2d { name levels-title font title string "Levels" pos 380 120 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name demo text "Demo" menu 200 380 0xFFFFFFFF pos 200 380 }
	option { name tiny text "Tiny" menu 450 380 0xFFFFFFFF pos 450 380 }
	option { name back text "Back" menu 700 380 0xFFC0C0C0 pos 700 380 }
}
