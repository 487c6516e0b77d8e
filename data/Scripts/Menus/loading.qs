; Shown while a level loads: the loading grid's band in tiles, a dark
; panel and the word.
eyeCatch loading
{
	asset_type menu
	tile menu-tile
	main_image loading
	obj_2d { name loading-panel rect 312 560 712 640 color 0xC0101030 }
	obj_2d { name loading-text font menu string "Loading" pos 450 580 }
}
