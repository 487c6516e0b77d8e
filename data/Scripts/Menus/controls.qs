; The seven actions' bindings for the configured device: Enter on one waits
; for the next key or button, which becomes its binding; Escape cancels.
Menu controls
{
	asset_type menu
	obj_2d { name controls-title font title string "Controls" pos 370 60 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	obj_2d { name controls-move-up font menu string "Up" pos 250 160 }
	option { name move-up text "-" menu 560 160 0xFFFFFFFF pos 560 160 action SetInput action_type constant data 0 u32 0 }
	obj_2d { name controls-move-left font menu string "Left" pos 250 220 }
	option { name move-left text "-" menu 560 220 0xFFFFFFFF pos 560 220 action SetInput action_type constant data 0 u32 1 }
	obj_2d { name controls-move-down font menu string "Down" pos 250 280 }
	option { name move-down text "-" menu 560 280 0xFFFFFFFF pos 560 280 action SetInput action_type constant data 0 u32 2 }
	obj_2d { name controls-move-right font menu string "Right" pos 250 340 }
	option { name move-right text "-" menu 560 340 0xFFFFFFFF pos 560 340 action SetInput action_type constant data 0 u32 3 }
	obj_2d { name controls-jump font menu string "Jump" pos 250 400 }
	option { name jump text "-" menu 560 400 0xFFFFFFFF pos 560 400 action SetInput action_type constant data 0 u32 4 }
	obj_2d { name controls-sword font menu string "Sword" pos 250 460 }
	option { name sword text "-" menu 560 460 0xFFFFFFFF pos 560 460 action SetInput action_type constant data 0 u32 5 }
	obj_2d { name controls-shuriken font menu string "Shuriken" pos 250 520 }
	option { name shuriken text "-" menu 560 520 0xFFFFFFFF pos 560 520 action SetInput action_type constant data 0 u32 6 }
	option { name back text "Back" menu 560 600 0xFFC0C0C0 pos 560 600 action GoToMenu action_type normal data 0 string options }
	escape { action GoToMenu data 0 string options }
}
