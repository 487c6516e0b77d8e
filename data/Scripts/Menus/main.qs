; The main menu, shown at start-up and after a game is over: the title
; framed by a mosaic, a turning ring, a panel behind the options and the
; pointer beside the selected one. Start plays the exit sequence, which
; zooms the title and fades the panel before the demo level loads; Escape
; quits. A level left for it runs on behind, unseen: the menu covers the
; whole screen in the frame's clear colour, as it looks at start-up.
Menu main
{
	asset_type menu
	obj_2d { name main-backdrop rect 0 0 1024 768 color 0xFF323264 }
	mosiac menu-tile Scripts/Menus/img/main.qm
	obj_2d { name main-panel image panel pos 312 240 dim 400 420 }
	obj_2d { name main-title font title string "Demo Quest" pos 330 90 }
	obj_2d { name main-emblem mesh menu-emblem pos 780 130 dim 60 60 rot_axis 0 1 0 rot_speed 1.5 }
	selector { image pointer dim 32 32 }
	selector_offset -48 4
	option { name start text "Start" menu 400 300 0xFFFFFFFF pos 400 300 info_text "Play the demo level" }
	option { name levels text "Levels" menu 400 370 0xFFFFFFFF pos 400 370 action GoToMenu data 0 string levels }
	option { name options text "Options" menu 400 440 0xFFFFFFFF pos 400 440 action GoToMenu data 0 string options }
	option { name credits text "Credits" menu 400 510 0xFFFFFFFF pos 400 510 action GoToMenu data 0 string credits }
	option { name quit text "Quit" menu 400 580 0xFFFFFFFF pos 400 580 action CloseApp }
	escape { name leave action CloseApp }
	event_list Scripts/Menus/main-events.qs
	exit_event_list Scripts/Menus/main-start.qs
}
