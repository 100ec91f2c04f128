// The endless ground: flat, so its light is worked out once; haze comes per vertex
// from a grid that is fine near the camera and coarse far away.
precision highp float;
#include "fog.glsl"
#include "shadow_coord.glsl"
layout(location = 0) in vec2 aPos;  // -1..1, denser towards 0
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uRadius;
uniform float uGroundY;
uniform float uTile;
out vec2 vUv;
out vec3 vLight;
out float vFog;
void main() {
  vec2 off = aPos * uRadius;
  vec4 w = vec4(uCamPos.x + off.x, uGroundY, uCamPos.z + off.y, 1.0);
  // Texture coordinates from the camera's offset kept small, so that precision holds.
  vUv = (mod(uCamPos.xz, uTile) + off) / uTile;
  vLight = shadowCoord(w.xyz, vec3(0.0, 1.0, 0.0));
  vFog = fogAt(w.xyz - uCamPos);
  gl_Position = uViewProj * w;
}
