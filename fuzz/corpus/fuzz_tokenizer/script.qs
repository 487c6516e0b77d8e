Texture "name one" {
  file "Graphics/a.png" ; comment
  size 0x10 b101 -3.5e2 // c
}
