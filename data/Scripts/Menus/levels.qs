; The level choice, side by side; Back and Escape lead to the main menu.
; An option's sub-options run with it: Demo starts the game by loading its
; level.
Menu levels
{
	asset_type menu
	layout horizontal
	obj_2d { name levels-title font title string "Levels" pos 380 120 }
	selector { image pointer dim 32 32 }
	selector_offset -44 4
	option
	{
		name demo text "Demo" menu 120 380 0xFFFFFFFF pos 120 380 action StartGame
		sub_option { name load-demo action LoadLevel data 0 string demo }
	}
	option { name tiny text "Tiny" menu 290 380 0xFFFFFFFF pos 290 380 action LoadLevel data 0 string tiny }
	option { name heights text "Heights" menu 460 380 0xFFFFFFFF pos 460 380 action LoadLevel data 0 string heights }
	option { name fortress text "Fortress" menu 660 380 0xFFFFFFFF pos 660 380 action LoadLevel data 0 string fortress }
	; Back leads on through its sub-option.
	option
	{
		name back text "Back" menu 870 380 0xFFC0C0C0 pos 870 380 action GoBack
		sub_option { name to-main action GoToMenu data 0 string main }
	}
	escape { action GoToMenu data 0 string main }
}
