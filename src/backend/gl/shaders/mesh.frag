// TEXTURED and SHADOWED are defined per variant: an untextured material skips the
// texel fetch, and with shadows off no lookup is made.
precision highp float;
#include "shadow_lookup.glsl"
in vec3 vBase;
in vec3 vSun;
in vec3 vHaze;
in vec2 vUv;
in vec3 vLight;
in float vAlpha;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if TEXTURED
  vec4 t = texture(uTex, vUv);
#else
  vec4 t = vec4(1.0);
#endif
#if SHADOWED
  vec3 sun = vSun * shadowAt(vLight);
#else
  vec3 sun = vSun;
#endif
  fragColor = vec4(t.rgb * (vBase + sun) + vHaze, t.a * vAlpha);
}
