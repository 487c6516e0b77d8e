; While a level is played: no options, so that the arrows and Enter stay
; the player's. Escape pauses.
Menu main-ingame
{
	asset_type menu
	escape { name pause action GoToMenu data 0 string pause }
}

; The pause, side by side in a band along the bottom of the screen, below
; the figures: the four star kinds, back to the game (also by Escape), or
; the main menu, which lets the level run on behind it without the player.
Menu pause
{
	asset_type menu
	layout horizontal
	obj_2d { name pause-panel rect 0 600 1024 768 color 0xA0000020 }
	obj_2d { name pause-title font title string "Pause" pos 440 606 }
	selector { image pointer dim 32 32 }
	selector_offset -40 4
	option { name wave text "Wave" menu 60 690 0xFFFFFFFF pos 60 690 action SetPlayerShuriken data 0 u32 0 }
	option { name laser text "Laser" menu 190 690 0xFFFFFFFF pos 190 690 action SetPlayerShuriken data 0 u32 1 }
	option { name homing text "Homing" menu 330 690 0xFFFFFFFF pos 330 690 action SetPlayerShuriken data 0 u32 2 }
	option { name explosive text "Explosive" menu 500 690 0xFFFFFFFF pos 500 690 action SetPlayerShuriken data 0 u32 3 }
	option { name resume text "Resume" menu 690 690 0xFFFFFFFF pos 690 690 }
	option { name main-menu text "Main menu" menu 850 690 0xFFFFFFFF pos 850 690 }
	escape { name back }
	event_list Scripts/Menus/pause-events.qs
}
