; The display and input settings.
Menu options
{
	asset_type menu
	obj_2d { name options-title font title string "Options" pos 380 80 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name resolution text "Resolution" menu 300 200 0xFFFFFFFF pos 300 200 }
	option { name full-screen text "Full screen" menu 300 260 0xFFFFFFFF pos 300 260 }
	option { name vsync text "Vertical sync" menu 300 320 0xFFFFFFFF pos 300 320 }
	option { name apply text "Apply" menu 300 380 0xFFFFFFFF pos 300 380 }
	option { name device text "Input device" menu 300 440 0xFFFFFFFF pos 300 440 }
	option { name controls text "Controls" menu 300 500 0xFFFFFFFF pos 300 500 }
	option { name back text "Back" menu 300 580 0xFFC0C0C0 pos 300 580 }
}
