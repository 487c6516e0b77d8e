; The heights' ground, read with the level and let go with it.
AnimatedMesh heights
{
	asset_type level
	src "heights.x"
	calc_polys True
}

; The earth below it, only drawn: nothing stands on it.
AnimatedMesh heightsfoot
{
	asset_type level
	src "heightsfoot.x"
}
