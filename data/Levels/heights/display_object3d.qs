; The heights' 3D display objects.

; The mountainside where the level shows it; its triangles give the level
; path its floors and walls.
DisplayObject3D heights-ground
{
	asset_type level
	AnimatedMesh heights
}

; The earth below it, down past the bottom of the opening fly-by's view.
DisplayObject3D heights-foot
{
	asset_type level
	AnimatedMesh heightsfoot
}
