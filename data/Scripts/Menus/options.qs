; The display and input settings: Left and Right change a setting, Apply
; switches to the display mode shown.
Menu options
{
	asset_type menu
	obj_2d { name options-title font title string "Options" pos 380 80 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	obj_2d { name options-resolution font menu string "Resolution" pos 200 200 }
	option { name resolution text "-" menu 560 200 0xFFFFFFFF pos 560 200 action SetDisplayResolution data 0 u32 0 }
	obj_2d { name options-full-screen font menu string "Full screen" pos 200 260 }
	option { name full-screen text "-" menu 560 260 0xFFFFFFFF pos 560 260 action SetDisplayFullScreen data 0 bool false }
	obj_2d { name options-vsync font menu string "Vertical sync" pos 200 320 }
	option { name vsync text "-" menu 560 320 0xFFFFFFFF pos 560 320 action SetDisplayVSync data 0 bool false }
	option { name apply text "Apply" menu 560 380 0xFFFFFFFF pos 560 380 action ApplyDisplayMode data 0 f32 0 info_text "Switch to the mode shown" }
	obj_2d { name options-device font menu string "Input device" pos 200 440 }
	option { name device text "-" menu 560 440 0xFFFFFFFF pos 560 440 action ChooseInputDevice data 0 s32 0 }
	option { name controls text "Controls" menu 560 500 0xFFFFFFFF pos 560 500 action GoToMenu data 0 string controls }
	option { name back text "Back" menu 560 580 0xFFC0C0C0 pos 560 580 action GoToMenu data 0 string main }
	escape { action GoToMenu data 0 string main }
}
