; The levels of the game: each names the folder its scripts are read from
; when the game enters it.

; A short course of every kind of floor, a gap with water, lights and fog.
Level demo
{
	asset_type game
	src "Levels/demo"
}

; A small level whose contour data is made anew from its ground at every
; load, so that its cache file is rewritten each time.
Level tiny
{
	asset_type game
	src "Levels/tiny"
}
