; The seven actions' bindings.
Menu controls
{
	asset_type menu
	obj_2d { name controls-title font title string "Controls" pos 370 60 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option { name move-up text "Up" menu 250 160 0xFFFFFFFF pos 250 160 end }
	option { name move-left text "Left" menu 250 220 0xFFFFFFFF pos 250 220 end }
	option { name move-down text "Down" menu 250 280 0xFFFFFFFF pos 250 280 end }
	option { name move-right text "Right" menu 250 340 0xFFFFFFFF pos 250 340 end }
	option { name jump text "Jump" menu 250 400 0xFFFFFFFF pos 250 400 end }
	option { name sword text "Sword" menu 250 460 0xFFFFFFFF pos 250 460 end }
	option { name shuriken text "Shuriken" menu 250 520 0xFFFFFFFF pos 250 520 end }
	option { name back text "Back" menu 250 600 0xFFC0C0C0 pos 250 600 end }
}
