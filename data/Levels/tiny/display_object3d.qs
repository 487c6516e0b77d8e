; The tiny level's ground: the demo course's mesh, of which its path runs
; over the first floor only.
DisplayObject3D tiny-ground
{
	asset_type level
	AnimatedMesh course
}
