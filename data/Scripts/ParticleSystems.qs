; The particle systems that effects copy: a name and its definition file
; under Scripts/Particles/.
ParticleSystem sparks sparks.txt
ParticleSystem fire fire.txt
ParticleSystem smoke smoke.txt
ParticleSystem helix helix.txt
ParticleSystem ring ring.txt
ParticleSystem trail trail.txt
ParticleSystem fountain fountain.txt
ParticleSystem glow glow.txt
