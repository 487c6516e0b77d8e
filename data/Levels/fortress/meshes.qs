; The fortress's ground, read with the level and let go with it.
AnimatedMesh fortress
{
	asset_type level
	src "fortress.x"
	calc_polys True
}
