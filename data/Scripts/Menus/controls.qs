; The seven actions' bindings.
Menu controls
{
	asset_type menu
	obj_2d { name controls-title font title string "Controls" pos 370 60 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name move-up text "Up" menu 250 160 0xFFFFFFFF pos 250 160 }
	option { name move-left text "Left" menu 250 220 0xFFFFFFFF pos 250 220 }
	option { name move-down text "Down" menu 250 280 0xFFFFFFFF pos 250 280 }
	option { name move-right text "Right" menu 250 340 0xFFFFFFFF pos 250 340 }
	option { name jump text "Jump" menu 250 400 0xFFFFFFFF pos 250 400 }
	option { name sword text "Sword" menu 250 460 0xFFFFFFFF pos 250 460 }
	option { name shuriken text "Shuriken" menu 250 520 0xFFFFFFFF pos 250 520 }
	option { name back text "Back" menu 250 600 0xFFC0C0C0 pos 250 600 }
}
