; While a level is played: no options, so that the arrows and Enter stay
; the player's. Escape pauses.
Menu main-ingame
{
	asset_type menu
	escape { name pause action GoToMenu data 0 string pause }
}

; The pause, side by side: the four star kinds, back to the game (also by
; Escape), or the main menu, which lets the level run on behind it without
; the player.
Menu pause
{
	asset_type menu
	layout horizontal
	obj_2d { name pause-panel rect 112 300 912 480 color 0xA0000020 }
	obj_2d { name pause-title font title string "Pause" pos 430 320 }
	selector { image pointer dim 32 32 }
	selector_offset -40 4
	option { name wave text "Wave" menu 150 420 0xFFFFFFFF pos 150 420 action SetPlayerShuriken data 0 u32 0 }
	option { name laser text "Laser" menu 290 420 0xFFFFFFFF pos 290 420 action SetPlayerShuriken data 0 u32 1 }
	option { name homing text "Homing" menu 430 420 0xFFFFFFFF pos 430 420 action SetPlayerShuriken data 0 u32 2 }
	option { name explosive text "Explosive" menu 590 420 0xFFFFFFFF pos 590 420 action SetPlayerShuriken data 0 u32 3 }
	option { name resume text "Resume" menu 770 420 0xFFFFFFFF pos 770 420 }
	option { name main-menu text "Main menu" menu 770 460 0xFFC0C0C0 pos 770 460 }
	escape { name back }
	event_list Scripts/Menus/pause-events.qs
}
