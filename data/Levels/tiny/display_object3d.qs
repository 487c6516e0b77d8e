; The tiny level's ground: the demo course's mesh, of which its path runs
; over the first floor only, and the earth below it.
DisplayObject3D tiny-ground
{
	asset_type level
	AnimatedMesh course
}

DisplayObject3D tiny-foot
{
	asset_type level
	AnimatedMesh coursefoot
}
