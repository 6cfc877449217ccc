// Zevrin Software - Skin
// <version>
// Filename: basic.zvsk
// Generated <date>

function rundivoSkin(player,base) {
	player.addVariable('count', 1, 3, { ignoreInState: 0  });
	player.addVariable('flag', 2, true, { ignoreInState: 0  });
	player.addVariable('name', 0, "hello", { ignoreInState: 0  });
	var me=this;
	var skin=this;
	var flag=false;
	var hotspotTemplates={};
	var skinKeyPressedKey = 0;
	var skinKeyPressedText = '';
	this.player=player;
	player.setApiVersion(7);
	this.player.skinObj=this;
	this.divSkin=player.divSkin;
	this.zvUserdata=player.userdata;
	this.lastSize={ w: -1,h: -1 };
	var basePath="";
	var cssPrefix="";
	// auto detect base path
	if (base=='?') {
		var scripts = document.getElementsByTagName('script');
		for(var i=0;i<scripts.length;i++) {
			var src=scripts[i].src;
			if (src.indexOf('skin.js')>=0) {
				var p=src.lastIndexOf('/');
				if (p>=0) {
					basePath=src.substr(0,p+1);
				}
			}
		}
	} else
	if (base) {
		basePath=base;
	}
	this.elementMouseDown={};
	this.elementMouseOver={};
	var i;
	var hs,el,els,elo,ela,elHorScrollFg,elHorScrollBg,elVertScrollFg,elVertScrollBg,elCornerBg;
	var prefixes='Webkit,Moz,O,ms,Ms'.split(',');
	for(var i=0;i<prefixes.length;i++) {
		if (typeof document.body.style[prefixes[i] + 'Transform'] !== 'undefined') {
			cssPrefix='-' + prefixes[i].toLowerCase() + '-';
		}
	}
	
	player.setMargins(10,0,0,20);
	
	this.updateSize=function(startElement) {
		var stack=[];
		stack.push(startElement);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.zvUpdatePosition) {
				e.zvUpdatePosition();
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
	}
	
	player.addListener('changenode', function() { me.zvUserdata=player.userdata; });
	
	var parameterToTransform=function(p) {
		return p.def + 'translate(' + p.rx + 'px,' + p.ry + 'px) rotate(' + p.a + 'deg) scale(' + p.sx + ',' + p.sy + ')';
	}
	
	this.findElements=function(id,regex) {
		var r=[];
		var stack=[];
		var pat=new RegExp(id,'');
		stack.push(me.divSkin);
		while(stack.length>0) {
			var e=stack.pop();
			if (regex) {
				if (pat.test(e.zvId)) r.push(e);
			} else {
				if (e.zvId==id) r.push(e);
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
		return r;
	}
	
	this._=function(text, params) {
		return player._(text, params);
	}
	
	this.languageChanged=function() {
		var stack=[];
		stack.push(me.divSkin);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.zvUpdateText) {
				e.zvUpdateText();
			}
			if (e.zvUpdateAria) {
				e.zvUpdateAria();
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
	}
	player.addListener('sizechanged', function () { me.updateSize(me.divSkin);});
	player.addListener('languagechanged', this.languageChanged);
	
	this.addSkin=function() {
		var hs='';
		this.zvCurrentTime=new Date().getTime();
		el=me._top=document.createElement('div');
		el.zvId='top';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='container';
		el.className='zvskin zvskin_container';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._top.zvUpdatePosition=function (useTransition) {
		}
		el=me._label=document.createElement('div');
		el.zvId='label';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='text';
		el.className='zvskin zvskin_text';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._label.zvUpdatePosition=function (useTransition) {
		}
		me._top.appendChild(me._label);
		el=me._box=document.createElement('div');
		el.zvId='box';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='rectangle';
		el.className='zvskin zvskin_rectangle';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._box.zvUpdatePosition=function (useTransition) {
		}
		me._top.appendChild(me._box);
		me.divSkin.appendChild(me._top);
		el=me._area=document.createElement('div');
		me._area__content=document.createElement('div');
		el.appendChild(me._area__content);
		el.zvId='area';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='scrollarea';
		el.className='zvskin zvskin_scrollarea';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._area.zvUpdatePosition=function (useTransition) {
		}
		el=me._inside=document.createElement('div');
		el.zvId='inside';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='container';
		el.className='zvskin zvskin_container';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._inside.zvUpdatePosition=function (useTransition) {
		}
		me._area__content.appendChild(me._inside);
		me.divSkin.appendChild(me._area);
		el=me._list=document.createElement('div');
		el.zvId='list';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='cloner';
		el.className='zvskin zvskin_cloner';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._list.zvUpdatePosition=function (useTransition) {
		}
		me.divSkin.appendChild(me._list);
	};
	function SkinCloner_list_Class(hotspotId, parentScope, zvParent, parameter) {
		var me=this;
		var hs='';
		me.parentScope=parentScope;
		me.zvParent=zvParent;
		me.findElements=skin.findElements;
		me.zvIndex=parameter.index;
		me.hotspot = player.getHotspot(hotspotId);
		me.zvTag = me.hotspot.id;
		me.zvTitle = me.hotspot.title;
		me.zvDescription = me.hotspot.description;
		var nodeId=String(me.hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvNodeId=nodeId;
		me.zvUserdata=skin.player.userdata;
		me.zvUserdata.nodeid=me.zvNodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
			me.__div=document.createElement('div');
			me.__div.setAttribute('style','visibility: inherit; overflow: visible;');
			me.__div.style.position='absolute';
			me.__div.style.left=parameter.left;
			me.__div.style.top=parameter.top;
			me.__div.style.width='';
			me.__div.style.height='';
			me.__div.style.width=parameter.width;
			me.__div.style.height=parameter.height;
			me.__div.zvIsActive = function() {
				return true;
			}
			me.__div.zvElementNodeId=function() {
				return me.zvNodeId;
			}
		el=me._item=document.createElement('div');
		el.zvId='item';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='container';
		el.className='zvskin zvskin_container';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._item.zvUpdatePosition=function (useTransition) {
		}
		me.__div.appendChild(me._item);
	};
	function SkinHotspotClass_b(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.userdata;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el=me._b=document.createElement('div');
		el.zvId='B';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='hotspot';
		el.className='zvskin zvskin_hotspot';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 0px; height: 0px; visibility: inherit;');
		me._b.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['b']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['b']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.zvUpdatePosition=function (useTransition) {
		}
		el=me._b_body=document.createElement('div');
		el.zvId='B body';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='container';
		el.className='zvskin zvskin_container';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._b_body.zvUpdatePosition=function (useTransition) {
		}
		me._b.appendChild(me._b_body);
		me.elementMouseOver['b']=false;
			me.__div = me._b;
	};
	function SkinHotspotClass_a(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.userdata;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el=me._a=document.createElement('div');
		el.zvId='A';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='hotspot';
		el.className='zvskin zvskin_hotspot';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 0px; height: 0px; visibility: inherit;');
		me._a.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['a']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['a']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.zvUpdatePosition=function (useTransition) {
		}
		el=me._a_title=document.createElement('div');
		el.zvId='A title';
		el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };
		el.zvVisible=true;
		el.zvType='text';
		el.className='zvskin zvskin_text';
		el.setAttribute('style','position: absolute; left: 0px; top: 0px; width: 100px; height: 20px; visibility: inherit;');
		me._a_title.zvUpdatePosition=function (useTransition) {
		}
		me._a.appendChild(me._a_title);
		me.elementMouseOver['a']=false;
			me.__div = me._a;
	};
	me.addSkinHotspot=function(hotspot) {
		var hsinst = null;
			if (hotspot.skinid=='A') {
				hotspot.skinid = 'A';
				hsinst = new SkinHotspotClass_a(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		} else
		{
				hotspot.skinid = 'B';
				hsinst = new SkinHotspotClass_b(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		}
		return hsinst;
	}
	me.removeSkinHotspots=function() {
		hotspotTemplates = {};
	}
	player.addListener('hotspotsremoved',function() {
			me.removeSkinHotspots();
	});
	player.addListener('changenode', function() {
		me.zvUserdata=player.userdata;
	});
	me.skinTimerEvent=function() {
		me.zvCurrentTime=new Date().getTime();
		for (const id in hotspotTemplates) {
			const tmpl=hotspotTemplates[id];
			tmpl.forEach(function(hotspot) {
				if (hotspot.hotspotTimerEvent) {
					hotspot.hotspotTimerEvent();
				}
			});
		};
	};
	player.addListener('timer', me.skinTimerEvent);
	me.addSkin();
	var style = document.createElement('style');
	style.type = 'text/css';
	hs='@font-face { font-family: f; src: url(\"$(skinbase)fonts\/f.woff\"); } .zvskin { color: red; }';
	hs = hs.replace(/\$\(skinbase\)/g,basePath);
	style.appendChild(document.createTextNode(hs));
	document.head.appendChild(style);
	document.addEventListener('keyup', function(e) {
		if (e.key === 'Enter' || e.key === ' ') {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onclick) activeElement.onclick();
		}
	});
	document.addEventListener('keydown', function(e) {
		if (e.key === 'Enter' || e.key === ' ') {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onmousedown) activeElement.onmousedown();
		}
	});
	document.addEventListener('keyup', function(e) {
		if (e.key === 'Enter' || e.key === ' ') {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onmouseup) activeElement.onmouseup();
		}
	});
	me.skinTimerEvent();
	document.fonts.onloadingdone = () => {
		me.updateSize(me.divSkin);
	}
};