; The wave files of "Sounds.zip" (22050 Hz, 16-bit mono). A sound file only
; names its wave; the 3D sounds of "Sound3Ds.qs" are built on them.

SoundFile jump
{
	asset_type game
	Filename "jump.wav"
}

SoundFile double_jump
{
	asset_type game
	Filename "double_jump.wav"
}

SoundFile land
{
	asset_type game
	Filename "land.wav"
}

SoundFile slash
{
	asset_type game
	Filename "slash.wav"
}

SoundFile hit
{
	asset_type game
	Filename "hit.wav"
}

SoundFile die
{
	asset_type game
	Filename "die.wav"
}

; Carries an odd-sized "LIST" chunk before its samples.
SoundFile pickup
{
	asset_type game
	Filename "pickup.wav"
}

SoundFile spawn
{
	asset_type game
	Filename "spawn.wav"
}

SoundFile step
{
	asset_type game
	Filename "step.wav"
}

SoundFile throw
{
	asset_type game
	Filename "throw.wav"
}

SoundFile reflect
{
	asset_type game
	Filename "reflect.wav"
}

; One second of whole periods, so that it loops without a seam.
SoundFile hum
{
	asset_type game
	Filename "hum.wav"
}
