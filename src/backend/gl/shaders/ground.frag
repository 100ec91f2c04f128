precision highp float;
#include "shadow_lookup.glsl"
in vec2 vUv;
in vec3 vLight;
in float vFog;
uniform sampler2D uTex;
uniform vec3 uLit;     // colour in full light
uniform vec3 uShaded;  // colour in shadow
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  float sh = sunlitAt(vLight);
  vec3 c = texture(uTex, vUv).rgb * mix(uShaded, uLit, sh);
  fragColor = vec4(mix(c, uFogColor, vFog), 1.0);
}
