#pragma once
// Small hand-written ".x" files that the reader, the loader and the
// controller tests share.

// A frame tree Root { Hip { Hand }, Body { BodyMesh } } with everything the
// reader takes:
// - BodyMesh: five vertices, a quad (0, 3, 2, 1) facing -z and a triangle
//   (1, 2, 4) given the normal +z, so vertices 1 and 2 need a copy each for
//   their second normal; texture coordinates; two materials in file order,
//   "Red" written inside the list with a texture in a folder, then a
//   reference to the top-level material "Shared".
// - Three bones: "Hip" (vertices 0, 1, 3), "Hand" (1, 2) and "Root", which
//   weights no vertex.
// - Animation set "Wave" (100 ticks a second): Hip turns from no rotation to
//   90 degrees about z (the file keeps rotations as their conjugates: w, x,
//   y, z = 0.7071068, 0, 0, -0.7071068) and moves from (0, 2, 0) to
//   (10, 2, 0) over ticks 0 to 100; Hand scales from 1 to 3 over ticks 0 to
//   50. Hip's animation is open, Hand's is not.
// - Animation set "Pose": one matrix key that moves Hand to (5, 6, 7).
// - A template declaration and a Header object, both skipped.
inline const char* const SKINNED_FIXTURE = R"(xof 0303txt 0032
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}

Header {
 1;
 0;
 1;
}

// A material that a list refers to by name.
Material Shared {
 0.2;0.4;0.6;1.0;;
 8.0;
 0.5;0.5;0.5;;
 0.0;0.0;0.0;;
}

Frame Root {
 FrameTransformMatrix {
  1.0,0.0,0.0,0.0,
  0.0,1.0,0.0,0.0,
  0.0,0.0,1.0,0.0,
  0.0,0.0,0.0,1.0;;
 }
 Frame Hip {
  FrameTransformMatrix {
   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;;
  }
  Frame Hand {
   FrameTransformMatrix {
    2,0,0,0, 0,2,0,0, 0,0,2,0, 1,0,0,1;;
   }
  }
 }
 Frame Body {
  Mesh BodyMesh {
   5;
   0.0;0.0;0.0;,
   1.0;0.0;0.0;,
   1.0;1.0;0.0;,
   0.0;1.0;0.0;,
   2.0;0.0;0.0;;
   2;
   4;0,3,2,1;,
   3;1,2,4;;
   MeshNormals {
    2;
    0.0;0.0;-1.0;,
    0.0;0.0;1.0;;
    2;
    4;0,0,0,0;,
    3;1,1,1;;
   }
   MeshTextureCoords {
    5;
    0.0;1.0;,
    1.0;1.0;,
    1.0;0.0;,
    0.0;0.0;,
    0.5;0.5;;
   }
   MeshMaterialList {
    2;
    2;
    0,
    1;;
    Material Red {
     1.0;0.0;0.0;0.5;;
     4.0;
     1.0;1.0;1.0;;
     0.1;0.1;0.1;;
     TextureFilename {
      "textures\\red.png";
     }
    }
    { Shared }
   }
   VertexDuplicationIndices {
    5;
    5;
    0,1,2,3,4;
   }
   XSkinMeshHeader {
    2;
    4;
    3;
   }
   SkinWeights {
    "Hip";
    3;
    0,1,3;
    1.0,0.5,1.0;
    1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-2,0,1;;
   }
   SkinWeights {
    "Hand";
    2;
    1,2;
    0.5,1.0;
    1,0,0,0, 0,1,0,0, 0,0,1,0, -1,-2,0,1;;
   }
   SkinWeights {
    "Root";
    0;
    ;
    ;
    1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;
   }
  }
 }
}

AnimTicksPerSecond {
 100;
}

AnimationSet Wave {
 Animation {
  { Hip }
  AnimationKey {
   0;
   2;
   0;4;1.0,0.0,0.0,0.0;;,
   100;4;0.7071068,0.0,0.0,-0.7071068;;;
  }
  AnimationKey {
   2;
   2;
   0;3;0.0,2.0,0.0;;,
   100;3;10.0,2.0,0.0;;;
  }
  AnimationOptions {
   1;
   0;
  }
 }
 Animation HandScale {
  { Hand }
  AnimationKey {
   1;
   2;
   0;3;1.0,1.0,1.0;;,
   50;3;3.0,3.0,3.0;;;
  }
 }
}

AnimationSet Pose {
 Animation {
  { Hand }
  AnimationKey {
   4;
   1;
   0;16;1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;;;
  }
 }
}
)";

// One top-level mesh without normals, texture coordinates or materials: a
// triangle.
inline const char* const PLAIN_TRIANGLE_FIXTURE = R"(xof 0303txt 0032
Mesh {
 3;
 0.0;0.0;0.0;,
 0.0;1.0;0.0;,
 1.0;0.0;0.0;;
 1;
 3;0,1,2;;
}
)";
