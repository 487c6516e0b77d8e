; What lies behind the mountainside: a dusk sky behind the peaks, and a
; stream at the bottom of the chasm.

; The quad's top left corner, then its bottom right one.
quad texture dusk from -600 1100 450 to 3200 -900 450

water_texture rainbow
water from 1500 -120 -60 to 1600 -120 60 scroll 0.05 0.1
