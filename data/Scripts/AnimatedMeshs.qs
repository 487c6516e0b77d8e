; The animated meshes of the whole game, from Meshes.zip.

; The player: a skinned figure whose fourteen sets come from three files
; (stand to fall, the two knock-backs, then the throw and the slashes).
AnimatedMesh player
{
	asset_type game
	src "player.x"
	animation "player_hurt.x"
	animation "player_attacks.x"
	cel_shading True
}

; The ring that turns around every item.
AnimatedMesh itemring
{
	asset_type game
	src "itemring.x"
	cel_shading True
}

; The demo course's ground and a moving platform; their triangles are what
; floors, walls and platforms stand on.
AnimatedMesh course
{
	asset_type game
	src "course.x"
	calc_polys True
}

AnimatedMesh platform
{
	asset_type game
	src "platform.x"
	calc_polys True
}

; The earth below the course, only drawn: nothing stands on it.
AnimatedMesh coursefoot
{
	asset_type game
	src "coursefoot.x"
}

; The lit door at the course's end, only drawn: the level's teleporter is
; what takes the player on.
AnimatedMesh enddoor
{
	asset_type game
	src "enddoor.x"
}

; The cell of the menus' mosaics: a black cube one unit wide, not
; cel-shaded, so that each copy shows the colour its cell tints it with.
AnimatedMesh tile
{
	asset_type game
	src "tile.x"
}
