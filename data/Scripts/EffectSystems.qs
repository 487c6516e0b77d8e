; The effects that gameplay plays: a name and its definition file under
; Scripts/Particles/.
EffectSystem explosion explosion.effect
EffectSystem campfire campfire.effect
EffectSystem magic magic.effect
EffectSystem shield shield.effect
EffectSystem trail trail.effect
EffectSystem fountain fountain.effect
EffectSystem burst burst.effect
EffectSystem portal portal.effect
EffectSystem smoke smoke.effect
EffectSystem pickup pickup.effect
