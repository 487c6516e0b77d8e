; The levels of the game: each names the folder its scripts are read from
; when the game enters it. Alt+N steps from the first level to the last,
; and from each of the others to the one above it.

; A short course of every kind of floor, a gap with water, lights and fog.
Level demo
{
	asset_type game
	src "Levels/demo"
}

; A fortress walked from its gate towards -x, to the boss in its keep.
Level fortress
{
	asset_type game
	src "Levels/fortress"
}

; A climb up a mountainside past every kind of enemy, on lifts from shelf
; to ridge to summit.
Level heights
{
	asset_type game
	src "Levels/heights"
}

; A small level whose contour data is made anew from its ground at every
; load, so that its cache file is rewritten each time.
Level tiny
{
	asset_type game
	src "Levels/tiny"
}
