; The sounds that level objects play, each with as many voices as it may
; overlap itself. Voices play at the listener unless their owner places them.

Sound3D jump
{
	asset_type game
	SoundFile jump
	NumBuffers 2
	DefaultVolume 0.8
}

Sound3D double_jump
{
	asset_type game
	SoundFile double_jump
	NumBuffers 2
	DefaultVolume 0.8
}

Sound3D land
{
	asset_type game
	SoundFile land
	NumBuffers 2
	DefaultVolume 0.7
}

Sound3D slash
{
	asset_type game
	SoundFile slash
	NumBuffers 3
	DefaultVolume 0.9
}

Sound3D hit
{
	asset_type game
	SoundFile hit
	NumBuffers 4
}

Sound3D die
{
	asset_type game
	SoundFile die
	NumBuffers 2
}

Sound3D pickup
{
	asset_type game
	SoundFile pickup
	NumBuffers 3
	DefaultVolume 0.8
}

Sound3D spawn
{
	asset_type game
	SoundFile spawn
	NumBuffers 3
	DefaultVolume 0.7
}

; Foot steps come quickly, one per foot.
Sound3D step_left
{
	asset_type game
	SoundFile step
	NumBuffers 2
	DefaultVolume 0.5
}

Sound3D step_right
{
	asset_type game
	SoundFile step
	NumBuffers 2
	DefaultVolume 0.5
}

; Its voices can change their pitch.
Sound3D throw
{
	asset_type game
	SoundFile throw
	NumBuffers 4
	FreqControl True
	DefaultVolume 0.6
}

Sound3D reflect
{
	asset_type game
	SoundFile reflect
	NumBuffers 2
}

; For an object's "move" or "aura" slot: plays until its owner stops it.
Sound3D hum
{
	asset_type game
	SoundFile hum
	NumBuffers 1
	Looping True
	DefaultVolume 0.4
}
