; The tiny level's ground, read with the level and let go with it.
AnimatedMesh tinyground
{
	asset_type level
	src "tinyground.x"
	calc_polys True
}
