// Pictures: unlit but for a touch of shadow, cut out where they are clear.
precision highp float;
#include "bend.glsl"
#include "fog.glsl"
#include "shadow_coord.glsl"
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogMax;
out vec2 vUv;
out vec3 vLight;
out float vFog;
void main() {
  vec4 w = uModel * vec4(bent(aPos), 1.0);
  vUv = aUv;
  vec3 n = normalize(mat3(uModel) * vec3(0.0, 0.0, -1.0));
  vLight = shadowCoord(w.xyz, n);
  vFog = min(fogAt(w.xyz - uCamPos), uFogMax);
  gl_Position = uViewProj * w;
}
